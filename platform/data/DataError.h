#pragma once
// One problem found in a data file: which file, where in it (a JSON pointer) and what was expected.
#include <string>
#include <vector>

namespace platform {

struct DataError {
    std::string file;     // path relative to the data folder where possible
    std::string pointer;  // JSON pointer, "" for the whole file
    std::string message;  // what was expected and what was found
    std::string ToString() const { return file + ": " + (pointer.empty() ? "/" : pointer) + ": " + message; }
};

using DataErrors = std::vector<DataError>;

}  // namespace platform
