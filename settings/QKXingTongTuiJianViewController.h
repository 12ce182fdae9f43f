#pragma once

#include "pages/PageFrame.h"
#include "platform/foundation/Json.h"
#include "platform/graphics/Geometry.h"
#include "platform/ui/ImagePickerDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/ViewController.h"
#include "settings/getDataFromJSON.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class ActivityIndicatorView;
class Button;
class PhotoPickerController;
class RequestQueue;
} // namespace qk

class QKThemeViewController;
class QKSettingsDetailViewController;

// A row of the recommended backgrounds: three slots, each a thumbnail, a mark (not downloaded, or
// the current background), a touch button and a spinner.
class APPThemeTableViewCell : public qk::TableViewCell {
public:
    static constexpr const char* kIdentifier = "APPThemeTableViewCell";
    explicit APPThemeTableViewCell(double width, double height);

    struct Slot {
        std::shared_ptr<qk::ImageView> urlImageView;
        std::shared_ptr<qk::ImageView> downloadImageView;
        std::shared_ptr<qk::Button> touchButton;
        std::shared_ptr<qk::ActivityIndicatorView> activityView;
    };
    std::array<Slot, 3> slots;
};

// The recommended backgrounds: the built-in picture, the content server's list ("heavy" after the
// transparent style, "light" after the opaque one; downloaded once and kept), or an album photo.
class QKXingTongTuiJianViewController : public qk::ViewController,
                                        public qk::TableViewDataSource,
                                        public qk::TableViewDelegate,
                                        public qk::ImagePickerDelegate,
                                        public getDataFromJSONDelegate {
public:
    // "init:": 1 the heavy list, 0 the light one.
    static std::shared_ptr<QKXingTongTuiJianViewController> init(int flag);
    ~QKXingTongTuiJianViewController() override;

    // The name a picture URL is kept under in Documents: the last component after "bg/", a .jpg,
    // .jpeg or .png, and no file the application keeps there. None for any other URL.
    static std::optional<std::string> returnStringFormSubString(const std::string& url);

    void setQkthemeViewController(std::weak_ptr<QKThemeViewController> page)
    {
        qkthemeViewController = std::move(page);
    }
    void setQksettingsdetailViewController(std::weak_ptr<QKSettingsDetailViewController> page)
    {
        qksettingsdetailViewController = std::move(page);
    }

    void PressBack();
    void setThemeImageFromAlblm();
    // A slot's touch button, titled "section||item".
    void touchOrSelect(qk::Button& button);
    void sendValueFromJson(const std::optional<qk::Json>& value) override;
    void didFinishPickingImage(qk::ViewController& picker, const qk::PickedImage& picked) override;
    void imagePickerDidCancel(qk::ViewController& picker) override;
    void setSettings(const std::string& name);
    bool SaveImage(const qk::Image& image, const std::string& name);
    bool SaveImageAlblm(const qk::Image& image, const std::string& name);
    void selectTabForArray();

    // The items of the shown list: picture URLs, the built-in picture's name first.
    std::vector<std::string> items() const;

    int qkflag = 0;
    qk::Json themeDic;
    std::vector<std::string> imageNamesArray;
    std::string selectedImageName;
    int selected = -1;
    std::shared_ptr<getDataFromJSON> dataJson;
    std::shared_ptr<qk::PhotoPickerController> pickerPhto;
    std::weak_ptr<QKThemeViewController> qkthemeViewController;
    std::weak_ptr<QKSettingsDetailViewController> qksettingsdetailViewController;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imageViewbeijing;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::TableView> listView;

    int numberOfRowsInSection(qk::TableView&, int) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void load();
    bool isDownloaded(const std::string& name) const;
    void choose(const std::string& name, const qk::Image& picture);
    void download(const std::string& url, const std::string& name, int index);
    void animationDidStop();

    PageFrame m_frame;
    bool m_closing = false;
    // The backgrounds being downloaded.
    std::shared_ptr<qk::RequestQueue> m_downloads;
};
