#pragma once

#include "memo/SearchResults.h"
#include "pages/UnreadableBookNote.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// Finds the user's started memos by the words of their title or content as the text changes, or
// lists the memos its opener hands over under a title. A row opens in its editor.
class SearchViewController : public qk::ViewController,
                             public qk::TableViewDataSource,
                             public qk::TableViewDelegate,
                             public qk::TextFieldDelegate {
public:
    SearchViewController() = default;
    ~SearchViewController() override;

    int viewFlag() const { return m_viewFlag; }
    void setViewFlag(int flag) { m_viewFlag = flag; }
    const SearchResults& txtArray() const { return m_txtArray; }
    void setTxtArray(std::vector<BmemoRow> memos) { m_txtArray = SearchResults(std::move(memos)); }
    const std::string& txtStr() const { return m_txtStr; }
    const std::string& titleStr() const { return m_titleStr.string(); }
    void setTitleStr(qk::DeclaredText title) { m_titleStr = std::move(title); }
    // Where "now" comes from; the program's clock unless a test gives another.
    void setClock(std::shared_ptr<const qk::Clock> clock) { m_clock = std::move(clock); }

    // Runs the search for the field's text when it changed.
    void chageTextFiled();
    // Runs the last search again, or reads the handed-over rows again; after every change of the
    // memos.
    void reloadTableviewData();
    void backPress();

    // The started memos (country 0, types 0 and 1, dated now or earlier) whose title or content
    // holds the text, newest first; every one of them for an empty text (see SearchResults).
    static std::vector<BmemoRow> search(const std::string& text, std::int64_t now);

    int numberOfRowsInSection(qk::TableView&, int) override { return int(m_txtArray.size()); }
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 50; }
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void textFieldDidBeginEditing(qk::TextField&) override;
    void textFieldDidEndEditing(qk::TextField&) override;

    std::shared_ptr<qk::TextField> txtFieldView;
    std::shared_ptr<qk::TableView> txtTableView;
    std::shared_ptr<qk::Label> titleLabel;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> neidiwenImageview;
    std::shared_ptr<qk::ImageView> searchImage;
    std::shared_ptr<qk::ImageView> searchLittleImage;
    std::shared_ptr<qk::Button> backButton;
    // "没有找到含“…”的记事" when a search finds nothing.
    std::shared_ptr<qk::Label> emptyLabel;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(qk::Animated animated) override;

private:
    std::int64_t now() const;
    void runSearch();
    void showEmptyNote();

    int m_viewFlag = 1;
    bool m_fieldOffered = false; // once: coming back from a found memo keeps the keyboard away
    SearchResults m_txtArray;
    std::string m_txtStr;
    qk::DeclaredText m_titleStr;
    std::shared_ptr<const qk::Clock> m_clock;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
    // In the empty line's place when the book could not be searched.
    UnreadableBookNote m_unreadable;
};
