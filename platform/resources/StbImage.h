#pragma once

namespace platform {

/// Forgets the image reader's reason for its last failure on this thread, so that the reason
/// read after the next call (stbi_failure_reason, null for none) is that call's.
void clearPictureFailure();

}  // namespace platform
