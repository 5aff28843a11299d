/*
 * Polls the sound setting every frame and sets the matching sprite, so nobody has to notify the
 * icon of a change; with no live settings it shows sound as on.
 */
#include "hud/changeSoundIcon.h"
#include "foundation/Settings.h"

#include "platform/core/Engine.h"
#include "platform/resources/Resources.h"
#include "platform/ui/UiImage.h"

namespace pool {

void changeSoundIcon::update()
{
    const auto images = gameObject().getComponentsInChildren<platform::UiImage>();
    if (images.empty()) return;
    const Settings* settings = Settings::control.get();
    const bool soundOn = !settings || settings->IsSoundEnable;
    images.front()->sprite = engine().resources().sprite(soundOn ? "SoundOn" : "SoundOff");
}

}  // namespace pool
