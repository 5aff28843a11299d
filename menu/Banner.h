#pragma once

namespace pool::banner {

/// Shows or hides the advert controller's banner, if one is live. The request is traced either
/// way, so automation sees that the banner was put away before the game screen came up.
void show(bool shown);

}  // namespace pool::banner
