/*
 * Returns the parser's exit code if there is one, otherwise the game's.
 */
#include "app/Game.h"
#include "app/Options.h"

int main(int argc, char** argv)
{
    pool::Options options;
    if (auto code = pool::parseOptions(argc, argv, options)) return *code;
    return pool::runGame(options);
}
