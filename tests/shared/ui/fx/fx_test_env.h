#pragma once

// A window with the application's layers and a ScreenFx attached to its effects layer,
// shaking its screen host. Time moves only when a test steps it.

#include "core/frame_ticker.h"
#include "shared/ui/fx/screen_fx.h"
#include "shared/ui/ui_layers.h"
#include "shared/ui/ui_test_env.h"

#include <memory>

struct FxRig
{
    WindowFixture w{432, 936};
    std::unique_ptr<ScreenFx> fx = std::make_unique<ScreenFx>(nullptr);

    FxRig()
    {
        if (!fx->attach(UiLayers::find(w.window.data(), UiLayers::FX_LAYER), w.host))
            qWarning("FxRig: ScreenFx did not attach");
    }
    double flash_opacity() const { return fx->flash_rect()->opacity(); }
    double pulse_opacity() const { return fx->edge_pulse_rect()->opacity(); }
    // Frames of 1/60 s, as the app runs.
    static void frames(double seconds) { TestLoop::step(seconds, 1.0 / 60.0); }
};
