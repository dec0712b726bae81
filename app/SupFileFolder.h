#pragma once

#include <QString>

// Opening documents with other programs.
namespace SupFileFolder {

// Opens the document in the desktop's preferred PDF viewer; with none, in the document's
// default application. A viewer that fails to start is not reported and nothing else is
// tried; a document that cannot be opened at all throws std::runtime_error.
void OpenWithPreview(const QString &path);

} // namespace SupFileFolder
