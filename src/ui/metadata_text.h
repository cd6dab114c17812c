#pragma once
// Texts typed into the boxes whose texts go into files read field by field (the metadata boxes): a comma
// would split the field and a leading double quote would be dropped on reading, so neither is kept.

#include <QString>

namespace vorn {

// Replaces every comma by a semicolon and removes double quotes at the start of the text.
QString CleanMetadataText(const QString& text);

}  // namespace vorn
