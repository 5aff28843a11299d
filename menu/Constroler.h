#pragma once
#include "platform/core/Component.h"
#include "platform/core/Handle.h"

#include <vector>

namespace pool {

/// Switches the layers of the immediate-mode menu and handles the back key. It sits first on the
/// object that carries the seven layers, whose positions there are the layer identifiers (1 main,
/// 2 game type, 3 sound, 4 help, 5 about, 6 mode, 7 leaderboard).
class Constroler : public platform::Component {
public:
    int currentID;
    /// Every component of the object, in its order: the layer of identifier i is script[i].
    std::vector<platform::Ref<platform::Component>> script;

    Constroler();

    void awake() override;
    void start() override;
    void update() override;

    /// Resets the animated layers, disables layer `offID`, then enables layer `onID`.
    void ChangeScrip(int offID, int onID);
    void EscapeEvent();
    void restData();

private:
    void setLayerEnabled(int id, bool enabled);
};

}  // namespace pool
