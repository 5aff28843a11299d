// assetgen: writes the game's default pictures and sounds into a folder.
//   assetgen OUTPUT_DIR    generate every asset
//   assetgen --index       print the list of assets as Markdown

#include "assetgen/Catalog.h"

#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--index") {
        assetgen::writeIndex(std::cout);
        return 0;
    }
    if (argc != 2) {
        std::cerr << "usage: assetgen OUTPUT_DIR | --index\n";
        return 2;
    }
    return assetgen::generateAll(argv[1], std::cerr) ? 0 : 1;
}
