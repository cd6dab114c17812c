#pragma once
// The eleven tabs of the main window, one small view class each, in their order. Each builds its widgets
// through the binder, which ties them to the workspace's controls by name.

#include <QWidget>

namespace vorn {

class ViewBinder;

#define VORN_TAB_PAGE(ClassName)              \
    class ClassName : public QWidget {        \
      public:                                 \
        explicit ClassName(ViewBinder& view); \
    };

VORN_TAB_PAGE(QuickStartTab)
VORN_TAB_PAGE(DatabaseTab)
VORN_TAB_PAGE(DbInfoTab)
VORN_TAB_PAGE(SpectrumTab)
VORN_TAB_PAGE(EqSuggestionTab)
VORN_TAB_PAGE(EqPresetTab)
VORN_TAB_PAGE(MultibandTab)
VORN_TAB_PAGE(SignalsTab)
VORN_TAB_PAGE(ProcessTab)
VORN_TAB_PAGE(OptionsTab)
VORN_TAB_PAGE(AboutTab)

#undef VORN_TAB_PAGE

// The captions of the tabs, in order.
inline constexpr const char* kTabCaptions[] = {"Quick Start",   "Database",  "DB Info",   "Spectrum",
                                               "EQ Suggestion", "EQ Preset", "Multiband", "Signals",
                                               "Process",       "Options",   "About"};

}  // namespace vorn
