#pragma once

#include <QFileDevice>
#include <QString>

#include <functional>

// Writes a file's bytes onto the device it is handed; may throw.
using FileWriter = std::function<void(QFileDevice& file)>;

// Saves a file so that a failed save never costs the file that was there before: the bytes go to a
// new file in the destination's folder, which takes the destination's place only once every byte is
// written and flushed. An existing file keeps its permission bits, and a link keeps being a link
// while the file it points to gets the bytes. A name that already stands for something other than a
// regular file (a pipe, a device), or for a file through a descriptor this process holds open
// (/dev/stdout), gets the bytes directly, since whoever names one wants them there.
//
// Throws EFCreateError "Cannot create file %s" when the file cannot be made (a folder that refuses
// new files among them), Exception "Stream write error" when the bytes cannot all be written, and
// passes on whatever write throws. In each case a regular file keeps its earlier bytes and nothing
// else is left in its folder.
void SaveFileSafely(const QString& fileName, const FileWriter& write);
