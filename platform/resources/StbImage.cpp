// The one translation unit that compiles the image reader and writer.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "platform/resources/StbImage.h"

namespace platform {

// The reader keeps its reason for a failure per thread and never clears it, and some failures
// (a GIF with no frame) set none: cleared before each call, a reason read after it is its own.
void clearPictureFailure() { stbi__g_failure_reason = nullptr; }

}  // namespace platform
