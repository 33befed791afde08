#include "contract/NotifyIconBackend.h"

#include "platform/portable/HeadlessToolkit.h"
#include "platform/portable/RecordingNotifyIcon.h"

NotifyIconBackend MakeNotifyIconBackend() {
    NotifyIconBackend backend;
    backend.toolkit = std::make_unique<HeadlessToolkit>();
    auto icon = std::make_unique<RecordingNotifyIcon>();
    RecordingNotifyIcon* area = icon.get();
    backend.icon = std::move(icon);
    backend.picture = 0x4242;
    backend.shown = [area](const NotifyIconData&) { return area->Shown(); };
    backend.rebuild = [area](IForm&, const NotifyIconData&) { area->Rebuild(); };
    backend.callback = [area](IForm&, const NotifyIconData&, unsigned mouseMessage) {
        area->Callback(mouseMessage);
    };
    return backend;
}
