#pragma once
// Settings values that several subsystems read and that are not window controls.

#include <string>

namespace vorn {

struct SharedSettings {
    int chunkLength = 8000;          // frames per chunk of the import
    int chunkBaseStep = 3;           // base step of the accuracy choice (100, 10, 3, 1)
    std::string listingMode = "NONE";  // ListingMode: toggle clicked last, for the timer
};

}  // namespace vorn
