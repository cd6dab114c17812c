/*
 * Holds a fixed 8 by 10 grid of strings, each empty until a caller writes through the reference
 * that At returns.
 */
#pragma once
// Descriptive texts per spectrum column: columns 0..7, kinds 0..9 (kinds 1..7 are used).

#include <array>
#include <string>

namespace vorn {

enum BufferInfoKind : int {
    kInfoFileName = 1,
    kInfoArtist = 2,
    kInfoAlbum = 3,
    kInfoSong = 4,
    kInfoStyle = 5,
    kInfoDate = 6,
    kInfoText = 7,
};

class BufferInfoTable {
public:
    // Neither index is range-checked, so callers must keep column in 0..7 and kind in 0..9.
    std::string& At(int column, int kind) { return texts_[static_cast<size_t>(column)][static_cast<size_t>(kind)]; }
    const std::string& At(int column, int kind) const {
        return texts_[static_cast<size_t>(column)][static_cast<size_t>(kind)];
    }

private:
    std::array<std::array<std::string, 10>, 8> texts_{};
};

}  // namespace vorn
