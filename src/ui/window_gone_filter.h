#pragma once
// Notices when the X server destroys the window's native window from outside (`xdotool windowclose`, a
// window manager or another client that destroys it): Qt goes on as if it were still shown, so the
// program would outlive its window. The filter sees every X event before Qt and calls `gone` once for a
// DestroyNotify of the watched widget's native window. On other platforms it sees nothing and does nothing.

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace vorn {

class WindowGoneFilter : public QAbstractNativeEventFilter {
  public:
    WindowGoneFilter(QWidget* watched, std::function<void()> gone);
    // Installs itself on the application; removes itself when destroyed.
    void Install();
    ~WindowGoneFilter() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Whether the native window was destroyed; X errors about it are dropped from then on.
    bool Gone() const { return gone_; }

  private:
    QPointer<QWidget> watched_;
    std::function<void()> onGone_;
    WId window_ = 0;  // the native window seen last
    bool gone_ = false;
    bool installed_ = false;
};

}  // namespace vorn
