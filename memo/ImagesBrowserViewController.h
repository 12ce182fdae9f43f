#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

struct ImagesBrowserViewControllerArguments;
class QKDiaryEditViewRurEdur;

namespace qk {
class View;
}

// The memo's pictures side by side on a black pager, each on a zoomable page, with a bar that
// closes the browser and shares the picture on screen.
class ImagesBrowserViewController : public qk::ViewController, public qk::ScrollViewDelegate {
public:
    static constexpr const char* kShareText = "岫云历书很好用，给大家分享一张美图。。。";

    ImagesBrowserViewController() = default;
    ~ImagesBrowserViewController() override;
    static std::shared_ptr<ImagesBrowserViewController> make(
        qk::ViewController& opener, const ImagesBrowserViewControllerArguments& arguments);

    void setImagesBrowserArray(std::vector<qk::Image> images) { imagesBrowserArray = std::move(images); }
    void setLastPage(int page) { lastPage = page; }
    void setQkdiaryeditViewRuredur(std::weak_ptr<QKDiaryEditViewRurEdur> editor) { m_editor = std::move(editor); }

    // The width of one page: the picture and a 20-point gap.
    static double pageWidth();

    void doRotate();
    void scrollViewDidEndDecelerating(qk::ScrollView& scrollView) override;
    void pressBack();
    void testSNSActionSheet();

    std::vector<qk::Image> imagesBrowserArray;
    int lastPage = 0;
    qk::Image imgfenxiang;
    std::shared_ptr<qk::ScrollView> scrView;
    std::shared_ptr<qk::View> toolbarTop;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    std::weak_ptr<QKDiaryEditViewRurEdur> m_editor;
};
