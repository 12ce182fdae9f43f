#pragma once

#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

class QKDiaryEditViewRurEdur;

// The memo editor's picture page: the camera first, then the camera roll's photos newest first,
// three to a row. A photo or a camera shot is saved as a memo picture and handed to the editor.
class AlbumImageViewController : public qk::ViewController,
                                 public qk::TableViewDataSource,
                                 public qk::TableViewDelegate,
                                 public qk::ImagePickerDelegate {
public:
    AlbumImageViewController() = default;
    ~AlbumImageViewController() override;

    void setQkdiaryEditViewRurEdur(std::weak_ptr<QKDiaryEditViewRurEdur> editor) { m_editor = std::move(editor); }

    void getAlbumImagesArrayFromDataBase();
    void touchOrSelect(int index);
    // Writes the picture under the name, hands it to the editor and leaves.
    void SaveImage(const qk::Image& image, const std::string& fileName);
    void pressBack();

    int numberOfRowsInSection(qk::TableView&, int) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;

    void didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked) override;
    void imagePickerDidCancel(qk::ViewController& picker) override;

    std::vector<std::string> AlbumImagesArray;
    std::shared_ptr<qk::TableView> AlbumTableView;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setViewFrame();

    std::weak_ptr<QKDiaryEditViewRurEdur> m_editor;
};
