#include "ui/window_gone_filter.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstring>

namespace vorn {
namespace {

// The X protocol's fixed 32-byte event (xcb_generic_event_t and xcb_destroy_notify_event_t share the
// first bytes); read here without the xcb headers.
constexpr std::uint8_t kXError = 0;
constexpr std::uint8_t kDestroyNotify = 17;
constexpr std::uint8_t kSentByClient = 0x80;

struct XEventHead {
    std::uint8_t responseType;
    std::uint8_t detail;  // the error code of an error
    std::uint16_t sequence;
    std::uint32_t first;   // DestroyNotify: the window the event went to; an error: the bad resource
    std::uint32_t second;  // DestroyNotify: the window destroyed
};

}  // namespace

WindowGoneFilter::WindowGoneFilter(QWidget* watched, std::function<void()> gone)
    : watched_(watched), onGone_(std::move(gone)) {}

void WindowGoneFilter::Install() {
    if (installed_ || QCoreApplication::instance() == nullptr) return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
}

WindowGoneFilter::~WindowGoneFilter() {
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowGoneFilter::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) {
    (void)result;
    if (eventType != "xcb_generic_event_t" || message == nullptr || !watched_) return false;
    XEventHead head{};
    std::memcpy(&head, message, sizeof head);
    const std::uint8_t type = head.responseType & ~kSentByClient;
    // Qt still speaks to the window it does not know is gone (unmapping, destroying it): the errors
    // about that window are expected and not printed.
    if (type == kXError) return gone_ && window_ != 0 && head.first == window_;
    if (gone_ || type != kDestroyNotify) return false;
    const WId native = watched_->internalWinId();
    if (native == 0 || head.second != native) return false;
    window_ = native;
    gone_ = true;
    if (onGone_) onGone_();
    return false;
}

}  // namespace vorn
