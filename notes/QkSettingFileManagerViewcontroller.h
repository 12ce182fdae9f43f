#pragma once

#include "pages/Draft.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class TextField;
} // namespace qk

class QKSettingsFIlesRenameViewController;

// The manager of one category, shown over the category list: a new name, a new cover from the
// photo library, and the delete. Name and cover apply when it closes; the delete acts at once.
// "全部" and "随记" keep their names and cannot be deleted.
class QkSettingFileManagerViewcontroller : public qk::ViewController,
                                           public qk::TableViewDataSource,
                                           public qk::TableViewDelegate,
                                           public qk::AlertViewDelegate,
                                           public qk::ImagePickerDelegate {
public:
    QkSettingFileManagerViewcontroller() = default;
    ~QkSettingFileManagerViewcontroller() override;

    const std::string& tranferString() const { return m_tranferString; }
    void setTranferString(std::string name) { m_tranferString = std::move(name); }
    void setFileRenameView(std::weak_ptr<QKSettingsFIlesRenameViewController> list)
    {
        m_fileRenameView = std::move(list);
    }
    void setVarirView(std::weak_ptr<qk::ViewController> notes) { m_varirView = std::move(notes); }

    // Applies the new name and cover, then closes.
    void backlastView();
    // 401: a cover from the photo library; 402: asks before the delete.
    void clickAction(int tag);
    void clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex) override;
    void didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked) override;
    void imagePickerDidCancel(qk::ViewController& picker) override;
    // A name typed or a cover picked, and not yet kept by the way back, asks before the program
    // ends.
    bool askBeforeEnding(std::function<void()> end) override;

    const std::optional<std::string>& renameString() const { return m_renameString; }
    const qk::Image& tempImage() const { return m_tempImage; }

    int numberOfRowsInSection(qk::TableView&, int) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 58; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::TableView> changeTableview;
    std::shared_ptr<qk::ImageView> backgroundImage;
    std::shared_ptr<qk::Label> fileMangerLabel;
    std::shared_ptr<qk::ImageView> imagesxTop;
    // The name field of the first row (tag 201).
    std::shared_ptr<qk::TextField> nameField;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(qk::Animated animated) override;

private:
    void refreshAndClose();
    void close();

    std::string m_tranferString;
    std::optional<std::string> m_renameString;
    std::vector<std::string> m_nameExist;
    std::weak_ptr<QKSettingsFIlesRenameViewController> m_fileRenameView;
    std::weak_ptr<qk::ViewController> m_varirView;
    qk::Image m_tempImage;
    qk::Image m_littleImage;
    std::shared_ptr<qk::AlertView> m_alert;
    Draft m_nameDraft;
    bool m_coverPicked = false; // and not yet kept
    DraftQuestion m_leaveQuestion;
};
