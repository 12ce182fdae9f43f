#pragma once

#include <string>

// What the category picker (FenlieViewController) asks of the memo editor that opened it, found
// with dynamic_cast on its opener. A choice sends setFenLeiName and setTapFlag 0, then
// HideKeyBoard and the editor's viewWillAppear (to show the category); closing without a choice
// sends setTapFlag 0 and HideKeyBoard.
class FenlieEditor {
public:
    virtual ~FenlieEditor() = default;
    virtual void setFenLeiName(const std::string& name) = 0;
    // 10 while the picker is open (the editor's tap gesture then does nothing), 0 after.
    virtual void setTapFlag(int flag) = 0;
    virtual void HideKeyBoard() = 0;
};
