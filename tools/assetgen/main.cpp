// assetgen: writes the game's default pictures and sounds into a folder.
//   assetgen OUTPUT_DIR    generate every asset
//   assetgen --index       print the list of assets as Markdown
//   assetgen --icons DIR   write the application icon as DIR/hicolor/NxN/apps/solopool.png

#include "assetgen/AppIcon.h"
#include "assetgen/Catalog.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--index") {
        assetgen::writeIndex(std::cout);
        return 0;
    }
    if (argc == 3 && std::string_view(argv[1]) == "--icons") return assetgen::writeAppIcons(argv[2], std::cerr) ? 0 : 1;
    if (argc != 2) {
        std::cerr << "usage: assetgen OUTPUT_DIR | --index | --icons DIR\n";
        return 2;
    }
    return assetgen::generateAll(argv[1], std::cerr) ? 0 : 1;
}
