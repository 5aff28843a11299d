#pragma once
#include <cstdio>
#include <filesystem>
#include <string>

namespace platform {

/// Opens `file` for writing from its start, made if it is not there (a trace, a picture). A FIFO
/// that no one reads is refused at once rather than waited on, with `error` set to why; so is
/// anything else that cannot be opened. The stream blocks as usual once open.
std::FILE* openOutputFile(const std::filesystem::path& file, std::string& error);

}  // namespace platform
