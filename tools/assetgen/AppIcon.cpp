/*
 * Renders the 8 ball as a square icon for each size in kAppIconSizes and saves it in a hicolor
 * folder tree under the given root.
 */
#include "assetgen/AppIcon.h"

#include "assetgen/BallArt.h"

#include <ostream>
#include <string>
#include <system_error>

namespace assetgen {

Image appIcon(int size)
{
    // Drawn four times larger and scaled down, so the small sizes have a smooth rim.
    const Image big = ballView(sharedBallTexture(8), size * 4, 0.22f, 0.45f);
    Image icon(size, size);
    icon.draw(big, 0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size));
    return icon;
}

bool writeAppIcons(const std::filesystem::path& root, std::ostream& log)
{
    bool ok = true;
    for (int size : kAppIconSizes) {
        const std::string side = std::to_string(size);
        const std::filesystem::path folder = root / "hicolor" / (side + "x" + side) / "apps";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // If the folder failed, no icon is drawn. A failure is logged and the loop goes on, so the
        // other sizes are still written although the result is false.
        if (ec || !appIcon(size).savePng(folder / "solopool.png")) {
            log << "cannot write " << (folder / "solopool.png").string() << "\n";
            ok = false;
        }
    }
    return ok;
}

}  // namespace assetgen
