#pragma once
// The program's icon, drawn at run time: a spectrum curve over an EQ band on a dark square.

#include <QIcon>

namespace vorn {

QIcon AppIcon();

}  // namespace vorn
