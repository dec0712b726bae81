#pragma once

class FileType;

// The application's one registered file type; it opens no documents.
namespace FileTypes1 {

extern FileType *pAny;

// Makes and registers pAny (once, at start-up).
void _Initialize();
// Drops it at shut-down.
void Release();

} // namespace FileTypes1
