#pragma once

#include <QString>

// Opening documents with other programs.
namespace SupFileFolder {

// Opens the document in the desktop's preferred PDF viewer; with none, in the document's
// default application. A viewer that fails to start throws std::runtime_error, and nothing
// else is tried; so does a document that no application opens.
void OpenWithPreview(const QString &path);

} // namespace SupFileFolder
