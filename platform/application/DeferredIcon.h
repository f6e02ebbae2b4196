#pragma once

#include <QIcon>
#include <functional>

// An icon whose pictures are made by `make` when they are first needed: when the icon is drawn, a
// picture or a size is asked of it, or it is changed. For icons that are made with a control but may
// never be shown. Until then it counts as a real icon, not a null one.
QIcon DeferredIcon(std::function<QIcon()> make);
