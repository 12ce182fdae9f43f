#pragma once

#include "notes/NotesMonthGroups.h"
#include "pages/UnreadableBookNote.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "userdata/QKGlobalDatabase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qk {
class Button;
class ImageView;
} // namespace qk

// The notes list: the user's started memos by the month of their start, newest first. From it
// a memo opens, a new one is written, the memos are searched, the important ones listed, the
// categories opened, and several memos deleted at once.
class QKVaRirViewController : public qk::ViewController, public qk::TableViewDataSource, public qk::TableViewDelegate {
public:
    QKVaRirViewController() = default;
    ~QKVaRirViewController() override;

    // The main screen that opened the list; the list itself does not use it.
    void setRootcontroller(std::weak_ptr<qk::ViewController> root) { m_rootcontroller = std::move(root); }
    // Where "now" comes from; the program's clock unless a test gives another.
    void setClock(std::shared_ptr<const qk::Clock> clock) { m_clock = std::move(clock); }

    void ReflashData();
    // Reads the month groups and sets every selection flag to "0"; the list keeps them decoded,
    // this answers them as rows of 35 texts.
    std::vector<QKGlobal::Rows> getBmemoDictionary();

    // Actions.
    void goRuredurView();
    void searchAction();
    void importAction();
    void allTypeAction();
    void deleteAction();
    void allChoseAction();
    void cancelAction();
    void deleteSelected(); // delete:
    void PressBack();

    const std::vector<NotesMonthGroups::Group>& bmemoArray() const { return m_bmemoArray; }
    const std::vector<std::vector<std::string>>& flagArray() const { return m_flagArray; }
    int deleteFlag() const { return m_deleteFlag; }

    int numberOfSectionsInTableView(qk::TableView& table) override;
    int numberOfRowsInSection(qk::TableView& table, int section) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override { return 50; }
    double heightForHeaderInSection(qk::TableView&, int) override { return 20; }
    double heightForFooterInSection(qk::TableView&, int) override { return 0; }
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView& table, int section) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;

    std::shared_ptr<qk::View> deleteView;
    std::shared_ptr<qk::TableView> youView;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::ImageView> neidiwenImageview;
    std::shared_ptr<qk::ImageView> AddImageView;
    std::shared_ptr<qk::Button> AddActionBtn;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    static qk::Rect noteFrame(const qk::Rect& list);
    std::int64_t now() const;
    void setViewFrame();
    void push(std::shared_ptr<qk::ViewController> page);
    // Reads the newest notes, down to the `oneOffs`th one-off memo (all without), keeping the
    // choices made on the notes read before.
    void readNotes(std::optional<std::size_t> oneOffs);
    void readFurther();
    // Reads further when the row shown is close to the last note read.
    void askFurtherNear(qk::IndexPath shown);

    std::weak_ptr<qk::ViewController> m_rootcontroller;
    std::shared_ptr<const qk::Clock> m_clock;
    std::vector<NotesMonthGroups::Group> m_bmemoArray;
    std::vector<std::vector<std::string>> m_flagArray;
    int m_deleteFlag = 0;
    // How many one-off memos the list has read (the newest); the rest are read as it is scrolled.
    std::optional<std::size_t> m_oneOffsRead;
    bool m_complete = false;
    UnreadableBookNote m_unreadable;
    bool m_readingFurther = false;
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
};
