#pragma once

#include "platform/device/PhotoLibrary.h"
#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

namespace qk {

class ScrollView;
class SheetBar;

// The system's sheet for choosing a picture from the photo library: first its albums (the
// camera roll first) with their counts, then an album's pictures in a grid of four across. Views:
// "photoPicker.cancel", "photoPicker.albums" with a cell "album:<name>" each, "photoPicker.back"
// and "photoPicker.grid" with "photo:<n>" (n from 0 in the album's order), and
// "photoPicker.denied" when the user keeps the library closed. Videos are not offered.
class PhotoPickerController : public ViewController, private TableViewDataSource, private TableViewDelegate {
public:
    PhotoPickerController();
    explicit PhotoPickerController(PhotoLibrary library);
    ~PhotoPickerController() override;

    ImagePickerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImagePickerDelegate* delegate) { m_delegate = delegate; }

    const std::vector<PhotoGroup>& albums() const { return m_albums; }
    // The album whose grid shows now; none while the albums show.
    std::optional<std::size_t> openAlbum() const { return m_open; }
    void showAlbum(std::size_t index);
    void showAlbums();

    static constexpr int columns = 4;

protected:
    void viewDidLoad() override;

private:
    int numberOfRowsInSection(TableView&, int) override { return int(m_albums.size()); }
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView&, IndexPath indexPath) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath indexPath) override;

    void pick(std::size_t photo);
    void cancel();

    PhotoLibrary m_library;
    ImagePickerDelegate* m_delegate = nullptr;
    std::vector<PhotoGroup> m_albums;
    bool m_denied = false;
    std::optional<std::size_t> m_open;
    std::shared_ptr<SheetBar> m_bar;
    std::shared_ptr<TableView> m_table;
    std::shared_ptr<ScrollView> m_grid;
};

} // namespace qk
