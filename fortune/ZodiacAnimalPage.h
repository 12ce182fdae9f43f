#pragma once

#include "platform/foundation/Timer.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace qk

// One fortune entry of a zodiac animal: the heading, the body in a scrolling area and the
// animal's picture. The chooser makes it with the entry, slides it in over its list, and the page
// slides itself out again. The twelve animals' pages below differ only in their names.
class ZodiacAnimalPage : public qk::ViewController, private qk::TextViewDelegate {
public:
    ~ZodiacAnimalPage() override;

    // Element 0 is the heading, element 1 the body; set before the view is first touched.
    const std::vector<std::string>& dataAry() const { return m_dataAry; }
    void setDataAry(std::vector<std::string> entry) { m_dataAry = std::move(entry); }
    const std::shared_ptr<qk::TextView>& txtviewContent() const { return m_txtviewContent; }
    void setTxtviewContent(std::shared_ptr<qk::TextView> view) { m_txtviewContent = std::move(view); }
    const std::shared_ptr<qk::Label>& labelduanxin() const { return m_labelduanxin; }
    void setLabelduanxin(std::shared_ptr<qk::Label> label) { m_labelduanxin = std::move(label); }
    const std::vector<std::string>& notelist() const { return m_notelist; }
    void setNotelist(std::vector<std::string> list) { m_notelist = std::move(list); }

    // Called once when the page has slid out; the chooser lets go of the page then.
    void setClosed(std::function<void()> closed) { m_closed = std::move(closed); }

    void PressBack();
    void LoadData();
    double heightForTextView(qk::TextView& textView, const std::string& text) const;
    qk::ViewController* viewControllerForPresentingModalView() { return this; }
    void onTimer() { RefreshAd(); }
    void RefreshAd() { }
    bool isTimerRunning() const { return m_timer && m_timer->isValid(); }

    // The height of the text view for a measured body height, and the scroll content's height
    // for a text view height.
    static double textViewHeight(double measured) { return measured + 16; }
    static double scrollContentHeight(double textViewHeight) { return textViewHeight + 100; }
    // The heading's x on a wide screen of this width.
    static double headingX(double screenWidth) { return (screenWidth - 320) / 2 + 90; }

    // Outlets.
    std::shared_ptr<qk::ScrollView> scrollview;
    std::shared_ptr<qk::ImageView> ShengXiaoImageView;
    std::shared_ptr<qk::Button> backBtn;
    std::shared_ptr<qk::View> headView;
    std::shared_ptr<qk::ImageView> imageView;

protected:
    // The page of one animal: its class name names its view, as the picture shown.
    ZodiacAnimalPage(std::string className, std::string picture);
    void loadView() override;
    void viewDidLoad() override;

private:
    bool textViewShouldBeginEditing(qk::TextView&) override { return false; }

    std::string m_className;
    std::string m_picture;
    std::shared_ptr<qk::TextView> m_txtviewContent;
    std::vector<std::string> m_dataAry;
    std::shared_ptr<qk::Label> m_labelduanxin;
    std::vector<std::string> m_notelist;
    std::shared_ptr<qk::Timer> m_timer;
    std::function<void()> m_closed;
};

#define QK_ZODIAC_ANIMAL_PAGE(Name, Picture)                                                                           \
    class Name final : public ZodiacAnimalPage {                                                                       \
    public:                                                                                                            \
        Name()                                                                                                         \
            : ZodiacAnimalPage(#Name, Picture)                                                                         \
        {                                                                                                              \
        }                                                                                                              \
    };

QK_ZODIAC_ANIMAL_PAGE(QKHouViewController, "猴.png")
QK_ZODIAC_ANIMAL_PAGE(QKJiViewController, "鸡.png")
QK_ZODIAC_ANIMAL_PAGE(QKGouViewController, "狗.png")
QK_ZODIAC_ANIMAL_PAGE(QKZhuViewController, "猪.png")
QK_ZODIAC_ANIMAL_PAGE(QKShuViewController, "鼠.png")
QK_ZODIAC_ANIMAL_PAGE(QKNiuViewController, "牛.png")
QK_ZODIAC_ANIMAL_PAGE(QKHuViewController, "虎.png")
QK_ZODIAC_ANIMAL_PAGE(QKTuViewController, "兔.png")
QK_ZODIAC_ANIMAL_PAGE(QKLongViewController, "龙.png")
QK_ZODIAC_ANIMAL_PAGE(QKSheViewController, "蛇.png")
QK_ZODIAC_ANIMAL_PAGE(QKMaViewController, "马.png")
QK_ZODIAC_ANIMAL_PAGE(QKYangViewController, "羊.png")

#undef QK_ZODIAC_ANIMAL_PAGE
