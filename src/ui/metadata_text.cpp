/*
 * Swaps commas first, then cuts leading quotes: `"a,b"` becomes `a;b"`, closing quote kept.
 */
#include "ui/metadata_text.h"

namespace vorn {

QString CleanMetadataText(const QString& text) {
    QString clean = text;
    clean.replace(',', ';');
    qsizetype quotes = 0;
    while (quotes < clean.size() && clean[quotes] == '"') ++quotes;
    return clean.mid(quotes);
}

}  // namespace vorn
