#pragma once

// The launch-time list of the camera roll's photos in table AlbumTable of the user database, which
// the memo editor's picture page reads. The application delegate runs it on a global queue and
// keeps the answer in AlbumBool.
namespace PhotoIndex {

// Makes sure AlbumTable exists; NO when it is missing and cannot be created.
bool selectTableExist();

// Lists the camera roll's photos (videos left out) into AlbumTable, replacing the rows of the
// last launch in one transaction. YES only when this launch's list is stored; without access,
// without photos or after a failed write the previous rows stay and the answer is NO.
bool getImagesFromIphoneAlbum();

} // namespace PhotoIndex
