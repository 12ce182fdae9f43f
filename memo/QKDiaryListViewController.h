#pragma once

#include "memo/MemoNextOccurrence.h"
#include "pages/UnreadableBookNote.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qk {
class Button;
class ImageView;
class Label;
} // namespace qk

// The memo list: every memo, birthday, anniversary and own festival, and the imported events
// while their import is on, each at its next occurrence, sorted by time. A switch lays the
// festivals of today and the next 29 days over it. Entries open in their editors; festivals open
// their pages.
class QKDiaryListViewController : public qk::ViewController,
                                  public qk::TableViewDataSource,
                                  public qk::TableViewDelegate,
                                  public qk::ActionSheetDelegate,
                                  public qk::AlertViewDelegate {
public:
    QKDiaryListViewController() = default;
    ~QKDiaryListViewController() override;

    // The main screen to redraw when the list goes; may be empty.
    const std::weak_ptr<qk::ViewController>& qkRootViewController() const { return m_qkRootViewController; }
    void setQkRootViewController(std::weak_ptr<qk::ViewController> root) { m_qkRootViewController = std::move(root); }
    // Where "now" comes from; the program's clock unless a test gives another.
    void setClock(std::shared_ptr<const qk::Clock> clock) { m_occurrences = MemoNextOccurrence(std::move(clock)); }

    // Reading the entries again (the overlay goes off), redrawing, showing an instant, leaving.
    void RefreshData();
    void RefreshDeleteData();
    void SetoffSet(std::int64_t seconds);
    void buttonPressedBack();

    // Actions.
    void OpenTixing();
    void buttonPressedAdd();
    void buttonPressedFuture();
    void buttonPressedTrash();
    void buttonPressedImportant();
    void clickedButtonAtIndex(qk::ActionSheet& sheet, int buttonIndex) override;
    // The confirmation of a delete from the sheet.
    void clickedButtonAtIndex(qk::AlertView& alert, int buttonIndex) override;

    // The table.
    int numberOfSectionsInTableView(qk::TableView&) override;
    int numberOfRowsInSection(qk::TableView&, int) override { return 1; }
    double heightForHeaderInSection(qk::TableView&, int section) override;
    std::shared_ptr<qk::View> viewForHeaderInSection(qk::TableView& table, int section) override;
    double heightForRowAtIndexPath(qk::TableView&, qk::IndexPath) override;
    std::shared_ptr<qk::TableViewCell> cellForRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    std::optional<qk::IndexPath> willSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    // In edit mode the user's memos offer their delete control; birthdays, anniversaries,
    // festivals and imported events are deleted where they are edited.
    bool canEditRowAtIndexPath(qk::TableView& table, qk::IndexPath indexPath) override;
    // A scroll that starts near the end of what is read asks for more, also one that cannot move
    // the list any further (the rows beyond are still to come).
    void scrollViewWillBeginDragging(qk::ScrollView& scrollView) override;
    void commitEditingStyle(
        qk::TableView& table, qk::TableViewCellEditingStyle style, qk::IndexPath indexPath) override;

    // The entries: the list's own, and the merged ones of the festival overlay.
    const DiaryEntries& FutureDic() const { return m_FutureDic; }
    const std::vector<DiaryEntryKey>& FutureArray() const { return m_FutureArray; }
    const DiaryEntries& FutureTempDic() const { return m_FutureTempDic; }
    const std::vector<DiaryEntryKey>& FutureTempArray() const { return m_FutureTempArray; }
    bool bIsImportant() const { return m_bIsImportant; }
    bool bHistory() const { return m_bHistory; }
    bool bIsShowDetail() const { return m_bIsShowDetail; }
    // The key and entry a section shows.
    const DiaryEntryKey* keyOfSection(int section) const;
    const DiaryEntry* entryOfSection(int section) const;

    std::shared_ptr<qk::TableView> listView;
    std::shared_ptr<qk::Label> labelTitleHint;
    std::shared_ptr<qk::Button> btnWL;
    std::shared_ptr<qk::Button> btnLS;
    std::shared_ptr<qk::ImageView> imageviewWL;
    std::shared_ptr<qk::ImageView> imageviewLS;
    std::shared_ptr<qk::Button> btnDelete;
    std::shared_ptr<qk::ImageView> imageviewSC;
    std::shared_ptr<qk::ImageView> impImageView;
    std::shared_ptr<qk::ImageView> imageView;
    std::shared_ptr<qk::ImageView> imagesxTop;
    std::shared_ptr<qk::ImageView> imagesxMiddle;
    std::shared_ptr<qk::ImageView> impImageViewbeijing;
    std::shared_ptr<qk::Button> btnRiCheng;
    std::shared_ptr<qk::Button> btnVaRir;
    std::shared_ptr<qk::Button> WeiLaiBtn;
    std::shared_ptr<qk::Button> VaRirBtn;
    std::shared_ptr<qk::Button> shouChangBtn;
    std::shared_ptr<qk::Button> AddActionBtn;
    std::shared_ptr<qk::ImageView> AddImageView;

    int nSelectSection = -1;
    int nSelectIndex = 0;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void setViewFrame();
    static qk::Rect noteFrame(const qk::Rect& list);
    void applyCaptions();
    // The first entries on the worker pool, installed on the main loop: at the first visit, and
    // again when the user asks after a refused read.
    void readFirstOffLoop();
    // The entries as far as the list has read them (all of them once it has read to the end).
    MemoNextOccurrence::Keys readKeys() const;
    void install(MemoNextOccurrence::Keys keys);
    // Reads further when the row shown is close to the last entry read.
    void askFurtherNear(int section);
    // The next batch on the worker pool, installed on the main loop.
    void readFurtherOffLoop();
    // The next batch at once (the list standing at an instant further down).
    void readFurther();
    // Reads the entries again and redraws, keeping the overlay on when it is.
    void reloadAfterStoreChange();
    // Follows what an editor this list opened does after Done.
    void followEditor(const std::shared_ptr<qk::ViewController>& editor);
    void SetFutureData();
    void setSelectionMark(qk::TableView& table, int section, bool shown);
    const std::vector<DiaryEntryKey>& shownKeys() const;
    const DiaryEntries& shownEntries() const;

    MemoNextOccurrence m_occurrences;
    UnreadableBookNote m_unreadable;
    std::weak_ptr<qk::ViewController> m_qkRootViewController;
    DiaryEntries m_FutureDic;
    std::vector<DiaryEntryKey> m_FutureArray;
    DiaryEntries m_jieRiDic;
    DiaryEntries m_FutureTempDic;
    std::vector<DiaryEntryKey> m_FutureTempArray;
    bool m_bIsImportant = false;
    bool m_bHistory = false;
    bool m_bIsShowDetail = false;
    // How many entries the list reads (the first ones; all when empty), and the last second they
    // reach while there are more: a book of thousands is read as the list is scrolled.
    std::optional<std::size_t> m_entriesRead;
    std::optional<std::int64_t> m_through;
    bool m_readingFurther = false;
    int m_reads = 0; // entries installed so far
    std::vector<std::shared_ptr<qk::ViewController>> m_covering;
    std::shared_ptr<qk::ActionSheet> m_deleteSheet;
    // The memos a confirmation on screen would delete, and the confirmation.
    std::vector<std::string> m_pendingDeletion;
    std::shared_ptr<qk::AlertView> m_deleteConfirmation;

    // Deletes the memos in one transaction and says so when it fails; the list, the grid and the
    // widget follow the store's announcement.
    void deleteMemos(const std::vector<std::string>& createtimes);
    void confirmDeletion(int which);
    void setEditMode(bool editing);
};
