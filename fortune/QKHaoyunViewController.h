#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
class View;
} // namespace qk

class ZodiacAnimalPage;

// The zodiac fortunes: a grid of the twelve animals, and in its place the chosen animal's picture
// with the list of its entries; an entry opens the animal's page slid in over the list.
class QKHaoyunViewController : public qk::ViewController,
                               private qk::TableViewDataSource,
                               private qk::TableViewDelegate {
public:
    QKHaoyunViewController() = default;
    ~QKHaoyunViewController() override;

    // One row of the animal table; `shengxiao` counts from 1, Monkey first.
    struct Animal {
        int shengxiao;
        const char* button; // the button's outlet, also its name
        const char* action;
        const char* captionKey; // of labelScbz while its list shows
        const char* picture;
        qk::Plist (*entries)();
        const char* pageClass;
        const char* gridLabel;
        const char* gridCaptionKey;
    };
    static const std::vector<Animal>& animals();
    // Null outside 1 to 12.
    static const Animal* animal(int shengxiao);

    // The grouping of a list's keys: sorted ignoring case, digits compared as text, grouped by
    // their first character.
    struct Grouping {
        std::map<std::string, std::vector<std::string>> groups;
        std::vector<std::string> keys;
    };
    static Grouping group(std::vector<std::string> entryKeys);

    // Actions.
    void Presshou() { choose(1); }
    void Pressji() { choose(2); }
    void Pressgou() { choose(3); }
    void Presszhu() { choose(4); }
    void Pressshu() { choose(5); }
    void Pressniu() { choose(6); }
    void Presshu() { choose(7); }
    void Presstu() { choose(8); }
    void Presslong() { choose(9); }
    void Pressshe() { choose(10); }
    void Pressma() { choose(11); }
    void Pressyang() { choose(12); }
    void PressBack();

    const std::vector<std::string>& jieriKeys() const { return m_jieriKeys; }
    void setJieriKeys(std::vector<std::string> keys) { m_jieriKeys = std::move(keys); }
    const std::map<std::string, std::vector<std::string>>& jieriDataDict() const { return m_jieriDataDict; }
    void setJieriDataDict(std::map<std::string, std::vector<std::string>> groups)
    {
        m_jieriDataDict = std::move(groups);
    }
    qk::ViewController* viewControllerForPresentingModalView() { return this; }
    void onTimer() { RefreshAd(); }
    void RefreshAd() { }
    static std::string FileDictoryPath(const std::string& name);

    // The views that make the grid: the twelve buttons, the five grid labels of the main view and
    // backgroundView (which holds the seven others).
    std::vector<qk::View*> gridViews() const;
    // The pages opened and not yet closed.
    const std::vector<std::shared_ptr<ZodiacAnimalPage>>& openPages() const { return m_openPages; }

    int shengxiao = 0;
    int backFlag = 0;

    // Outlets.
    std::shared_ptr<qk::ImageView> hongseKuangImageView, ShengXiaoImageView, imageView;
    std::shared_ptr<qk::View> backgroundView, headView;
    std::shared_ptr<qk::TableView> tableview;
    std::shared_ptr<qk::Label> labelScbz;
    std::shared_ptr<qk::Label> labelZiShu, labelChouniu, labelYinHu, labelMaoTu, labelChenlong, labelSiShe, labelWuma,
        labelWeiYang, labelShenHou, labelYouji, labelXuGou, labelHaizhu;
    std::shared_ptr<qk::Button> itemhou, itemgou, itemji, itemlong, itemma, itemniu, itemshe, itemshu, itemtu, itemyang,
        itemzhu, itemhu;
    std::shared_ptr<qk::Button> backBtn;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(qk::Animated) override { qk::ViewController::viewDidAppear(qk::Animated::Yes); }

private:
    int numberOfRowsInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;
    void didSelectRowAtIndexPath(qk::TableView&, qk::IndexPath indexPath) override;

    void choose(int code);
    std::string keyAt(qk::IndexPath indexPath) const;
    std::shared_ptr<qk::Button>& buttonOf(const Animal& animal);
    std::shared_ptr<qk::Label>& labelOf(const Animal& animal);

    std::map<std::string, std::vector<std::string>> m_jieriDataDict;
    std::vector<std::string> m_jieriKeys;
    std::vector<std::shared_ptr<ZodiacAnimalPage>> m_openPages;
};
