// Which button Return presses on every alert the program raises. Return presses an alert's default
// button (the first after its cancel button, else the only one), except where that button destroys
// what the user made: there the alert declares it (AlertView::setDestructiveButtonIndex) and Return
// presses 取消, as a desktop's destructive dialogs keep 取消 their default.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum class Return { Default, Cancel };

struct Raised {
    const char* file;
    const char* marker; // a text of the statement that makes the alert
    const char* pressed; // the button Return presses, as shown
    Return presses;
};

// Every alert of the program, found by a search for where an AlertView is made.
const Raised kAlerts[] = {
    { "app/QKCalendarAppDelegate.cpp", "设置文件已损坏", "确定", Return::Default },
    { "app/QKCalendarAppDelegate.cpp", "栎汀节日提醒", "查看", Return::Default },
    { "app/QKCalendarAppDelegate.cpp", "天气预警", "查看", Return::Default },
    { "app/QKCalendarAppDelegate.cpp", "栎汀提醒", "更新", Return::Default },
    // Its cancel button opens the store: its default is 下次再说.
    { "app/QKRootViewController.cpp", "请给予评价", "下次再说", Return::Default },
    { "birthchart/QkSetSCBZvViewController.cpp", "QKAPP_HINT", "确定", Return::Default },
    { "calendar/QKShowYJViewController.cpp", "备忘时间超出限制", "确定", Return::Default },
    { "calendar/QKShowYJViewController.cpp", "QKShowYJDlg_Y", "关闭", Return::Default },
    { "calendar/QKShowYJViewController.cpp", "QKYJ_AddBSOk", "确定", Return::Default },
    { "festivals/AddSMSViewController.cpp", "保存失败", "确定", Return::Default },
    { "festivals/AddressBookViewController.cpp", "温馨提醒", "知道了", Return::Default },
    { "festivals/QKFestivalDescViewController.cpp", "今天只能看到这了", "确定", Return::Default },
    { "fortune/QKJieMengViewController.cpp", "未查询到相关内容", "确定", Return::Default },
    { "fortune/QKXingzuotanmiViewController.cpp", "明日数据暂未更新", "确定", Return::Default },
    { "info/MJTableViewController.cpp", "ZAKER新闻下载提示", "确定", Return::Default },
    // 不保存，离开 drops the tabs the user chose.
    { "info/TabEditViewController.cpp", "保存失败，请稍后再试", "确定", Return::Cancel },
    { "memo/QKDiaryEditViewRurEdur.cpp", "该备忘已不存在", "确定", Return::Default },
    { "memo/QKDiaryEditViewRurEdur.cpp", "\"备忘提示\", message", "确定", Return::Default },
    { "memo/QKDiaryEditViewRurEdur.cpp", "您尚未创建备忘", "确定", Return::Default },
    { "memo/QKDiaryEditViewRurEdur.cpp", "请稍等，正在获取", "好的", Return::Default },
    { "memo/QKDiaryListViewController.cpp", "nothingToDelete", "确定", Return::Default },
    // 删除全部备忘 and 删除过期备忘: 删除 takes the memos with their pictures and recordings.
    { "memo/QKDiaryListViewController.cpp", "MemoListDeletion::question", "取消", Return::Cancel },
    { "memo/QKDiaryListViewController.cpp", "备忘没有删除", "确定", Return::Default },
    { "memo/QKDiaryRemindReplayViewController.cpp", "选择未来时间", "ok", Return::Default },
    { "memo/QKGlobalReminders.cpp", "QKDIARY_DETAIL_SHOW", "查看详情", Return::Default },
    { "memo/QKGlobalReminders.cpp", "有提醒到时间了", "关闭", Return::Default },
    { "notes/PlayViewController.cpp", "Cannot Play", "OK", Return::Default },
    { "notes/QKDiaryEditViewController.cpp", "未添加号码", "未添加号码", Return::Default },
    // Nothing answers it: 确定 only closes it.
    { "notes/QKVaRirViewController.cpp", "删除失败！", "确定", Return::Default },
    { "notes/QKSettingsFIlesRenameViewController.cpp", "文件名已存在，重命名", "文件名已存在，重命名",
        Return::Default },
    { "notes/QKSettingsFIlesRenameViewController.cpp", "分类名称不能含有", "确定", Return::Default },
    // 重要 删除吗？ and its 删除失败！, whose 确定 tries the delete again.
    { "notes/QkSettingFileManagerViewcontroller.cpp", "删除吗？", "取消", Return::Cancel },
    { "notes/QkSettingFileManagerViewcontroller.cpp", "删除失败！", "取消", Return::Cancel },
    { "notes/QkSettingFileManagerViewcontroller.cpp", "文件名已存在，重命名", "文件名已存在，重命名", Return::Default },
    { "notes/QkSettingFileManagerViewcontroller.cpp", "分类名称不能含有", "确定", Return::Default },
    { "notes/RecordAndPlyaViewController.cpp", "Can't record", "OK", Return::Default },
    { "notes/RecordCardViewController.cpp", "未添加号码", "未添加号码", Return::Default },
    { "pages/MessageSending.cpp", "机器不支持短信发送", "确认", Return::Default },
    { "pages/RecordingDeletion.cpp", "文件出错", "YES", Return::Default },
    { "platform/host/DesktopInput.cpp", "emptyClipboardMessage", "确定", Return::Default },
    { "platform/ui/TextEditor.cpp", "pasteRefusedMessage", "确定", Return::Default },
    { "settings/QKBackUpRestoreViewController.cpp", "failureMessage(written)", "确定", Return::Default },
    { "settings/QKBackUpRestoreViewController.cpp", "leftOutNote(written), nullptr", "确定", Return::Default },
    { "settings/QKBackUpRestoreViewController.cpp", "QKSETTINGS_RESTOREHINT_FAILED", "确定", Return::Default },
    { "settings/QKBackUpRestoreViewController.cpp", "restoreMessage(outcome)", "确定", Return::Default },
    { "settings/QKPasswordSetUpViewController.cpp", "messageKey", "确定", Return::Default },
    { "settings/QKSetBackupViewController.cpp", "failureMessage(written)", "关闭", Return::Default },
    { "settings/QKSetBackupViewController.cpp", "系统不能发送邮件", "关闭", Return::Default },
    { "settings/QKSetBackupViewController.cpp", "无法读取备份文件", "关闭", Return::Default },
    { "settings/QKSettingsDetailViewController.cpp", "QKAPP_SETHINT", "确定", Return::Default },
};

struct Site {
    std::string file;
    std::string statement; // the lines from where the alert is made up to where it is shown
    bool used = false;
};

// Where the program's sources make an alert: each from `make_shared<…AlertView>(` on.
std::vector<Site> alertsInSources(const std::filesystem::path& root)
{
    auto made = [](const std::string& line) {
        return line.find("make_shared<AlertView>(") != std::string::npos
            || line.find("make_shared<qk::AlertView>(") != std::string::npos;
    };
    std::vector<Site> sites;
    for (auto it = std::filesystem::recursive_directory_iterator(root); it != std::filesystem::end(it); ++it) {
        std::string relative = std::filesystem::relative(it->path(), root).generic_string();
        std::string name = it->path().filename().string();
        if (it->is_directory() && (name == "build" || name == "tests" || name.starts_with("."))) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".cpp" || relative == "app/AlertView.cpp") // the main screen's toast
            continue;
        const auto& entry = *it;
        std::ifstream in(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (!made(lines[i]))
                continue;
            // Up to its show(), the next alert or the end of its block.
            std::string statement = lines[i] + "\n";
            for (std::size_t j = i + 1; j < lines.size() && j < i + 8; ++j) {
                std::size_t text = lines[j].find_first_not_of(' ');
                if (made(lines[j]) || (text != std::string::npos && lines[j][text] == '}'))
                    break;
                statement += lines[j] + "\n";
                if (lines[j].find("show()") != std::string::npos)
                    break;
            }
            sites.push_back({ relative, statement });
        }
    }
    return sites;
}

} // namespace

TEST(AlertReturnKey, EveryAlertSaysWhichButtonReturnPresses)
{
    const char* source = std::getenv("QK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    auto sites = alertsInSources(source);
    ASSERT_FALSE(sites.empty());
    for (const auto& alert : kAlerts) {
        SCOPED_TRACE(std::string(alert.file) + ": " + alert.marker + ", Return presses " + alert.pressed);
        std::vector<Site*> found;
        for (auto& site : sites)
            if (site.file == alert.file && site.statement.find(alert.marker) != std::string::npos)
                found.push_back(&site);
        // Made again in another place, an alert's marker would have to say which.
        ASSERT_EQ(found.size(), 1u);
        found.front()->used = true;
        bool declared = found.front()->statement.find("setDestructiveButtonIndex") != std::string::npos;
        EXPECT_EQ(declared, alert.presses == Return::Cancel) << found.front()->statement;
    }
    for (const auto& site : sites)
        EXPECT_TRUE(site.used) << "an alert the table does not list, in " << site.file << ":\n" << site.statement;
}
