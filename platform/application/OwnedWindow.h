#pragma once

class QWidget;

// Makes `window` belong to `owner`, as a main window's dialogs do: the window system keeps it with its
// owner (over it, minimised and restored with it; on Wayland, its parent) and the task bar shows the
// owner alone. While it is modal it never leaves the owner it blocks on the screen with nothing to
// close: minimised, it takes its owner along, and it comes back when its owner does. Most window
// managers do both themselves for a window that belongs to another; this holds under the others too.
void MakeOwnedBy(QWidget* window, QWidget* owner);
