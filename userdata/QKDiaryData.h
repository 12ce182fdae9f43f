#pragma once

#include <string>
#include <vector>

// The record an editor holds while it is open: the pictures added meanwhile, the reminder row
// handed to the reminder picker and a few flags of the birthday editor. It is never stored; the
// row is written from the editor's own state.
class QKDiaryData {
public:
    QKDiaryData() = default;

    // Appends the name unless it is already listed.
    void AddImage(const std::string& name);
    // Deletes the Documents file of every listed picture; the list stays as it is.
    void deleteImages() const;

    const std::vector<std::string>& imgPaths() const { return m_imgPaths; }
    void setImgPaths(std::vector<std::string> value) { m_imgPaths = std::move(value); }
    const std::vector<std::string>& luyinPaths() const { return m_luyinPaths; }
    void setLuyinPaths(std::vector<std::string> value) { m_luyinPaths = std::move(value); }
    const std::string& strTitle() const { return m_strTitle; }
    void setStrTitle(std::string value) { m_strTitle = std::move(value); }
    const std::string& strContent() const { return m_strContent; }
    void setStrContent(std::string value) { m_strContent = std::move(value); }
    const std::string& strKey() const { return m_strKey; }
    void setStrKey(std::string value) { m_strKey = std::move(value); }
    const std::string& strTime() const { return m_strTime; }
    void setStrTime(std::string value) { m_strTime = std::move(value); }
    const std::string& strgongli() const { return m_strgongli; }
    void setStrgongli(std::string value) { m_strgongli = std::move(value); }
    const std::string& strnongli() const { return m_strnongli; }
    void setStrnongli(std::string value) { m_strnongli = std::move(value); }
    const std::string& strtaitougongli() const { return m_strtaitougongli; }
    void setStrtaitougongli(std::string value) { m_strtaitougongli = std::move(value); }
    const std::string& strtaitounongli() const { return m_strtaitounongli; }
    void setStrtaitounongli(std::string value) { m_strtaitounongli = std::move(value); }
    const std::string& strshengxiao() const { return m_strshengxiao; }
    void setStrshengxiao(std::string value) { m_strshengxiao = std::move(value); }
    const std::string& strshouji() const { return m_strshouji; }
    void setStrshouji(std::string value) { m_strshouji = std::move(value); }
    const std::string& strshoujia() const { return m_strshoujia; }
    void setStrshoujia(std::string value) { m_strshoujia = std::move(value); }
    const std::string& strshoujib() const { return m_strshoujib; }
    void setStrshoujib(std::string value) { m_strshoujib = std::move(value); }
    const std::string& strshoujic() const { return m_strshoujic; }
    void setStrshoujic(std::string value) { m_strshoujic = std::move(value); }
    const std::string& strshoujid() const { return m_strshoujid; }
    void setStrshoujid(std::string value) { m_strshoujid = std::move(value); }
    const std::string& strshoujie() const { return m_strshoujie; }
    void setStrshoujie(std::string value) { m_strshoujie = std::move(value); }
    const std::string& strshoujif() const { return m_strshoujif; }
    void setStrshoujif(std::string value) { m_strshoujif = std::move(value); }
    const std::string& strshoujig() const { return m_strshoujig; }
    void setStrshoujig(std::string value) { m_strshoujig = std::move(value); }
    const std::string& strshoujih() const { return m_strshoujih; }
    void setStrshoujih(std::string value) { m_strshoujih = std::move(value); }
    const std::string& strshoujii() const { return m_strshoujii; }
    void setStrshoujii(std::string value) { m_strshoujii = std::move(value); }
    const std::string& strshoujij() const { return m_strshoujij; }
    void setStrshoujij(std::string value) { m_strshoujij = std::move(value); }
    const std::string& strshoujik() const { return m_strshoujik; }
    void setStrshoujik(std::string value) { m_strshoujik = std::move(value); }
    const std::string& strshoujil() const { return m_strshoujil; }
    void setStrshoujil(std::string value) { m_strshoujil = std::move(value); }
    const std::string& strshoujim() const { return m_strshoujim; }
    void setStrshoujim(std::string value) { m_strshoujim = std::move(value); }
    const std::string& strshoujin() const { return m_strshoujin; }
    void setStrshoujin(std::string value) { m_strshoujin = std::move(value); }
    const std::string& strshoujio() const { return m_strshoujio; }
    void setStrshoujio(std::string value) { m_strshoujio = std::move(value); }
    const std::string& strshoujip() const { return m_strshoujip; }
    void setStrshoujip(std::string value) { m_strshoujip = std::move(value); }
    const std::string& strshoujiq() const { return m_strshoujiq; }
    void setStrshoujiq(std::string value) { m_strshoujiq = std::move(value); }
    const std::string& strshoujir() const { return m_strshoujir; }
    void setStrshoujir(std::string value) { m_strshoujir = std::move(value); }
    const std::string& strshoujis() const { return m_strshoujis; }
    void setStrshoujis(std::string value) { m_strshoujis = std::move(value); }
    const std::string& strshoujit() const { return m_strshoujit; }
    void setStrshoujit(std::string value) { m_strshoujit = std::move(value); }
    int nStartEndTimeSpan() const { return m_nStartEndTimeSpan; }
    void setNStartEndTimeSpan(int value) { m_nStartEndTimeSpan = value; }
    int nImportant() const { return m_nImportant; }
    void setNImportant(int value) { m_nImportant = value; }
    int reminderIndex() const { return m_reminderIndex; }
    void setReminderIndex(int value) { m_reminderIndex = value; }
    int categoryIndex() const { return m_categoryIndex; }
    void setCategoryIndex(int value) { m_categoryIndex = value; }
    int categoryValue() const { return m_categoryValue; }
    void setCategoryValue(int value) { m_categoryValue = value; }
    int categoryValuer() const { return m_categoryValuer; }
    void setCategoryValuer(int value) { m_categoryValuer = value; }
    int shengri() const { return m_shengri; }
    void setShengri(int value) { m_shengri = value; }
    int jujin() const { return m_jujin; }
    void setJujin(int value) { m_jujin = value; }
    int nianl() const { return m_nianl; }
    void setNianl(int value) { m_nianl = value; }
    int nongli() const { return m_nongli; }
    void setNongli(int value) { m_nongli = value; }
    int jinianri() const { return m_jinianri; }
    void setJinianri(int value) { m_jinianri = value; }
    int jieri() const { return m_jieri; }
    void setJieri(int value) { m_jieri = value; }
    int tianjiajieri() const { return m_tianjiajieri; }
    void setTianjiajieri(int value) { m_tianjiajieri = value; }

private:
    std::vector<std::string> m_imgPaths;
    std::vector<std::string> m_luyinPaths;
    std::string m_strTitle;
    std::string m_strContent;
    std::string m_strKey;
    std::string m_strTime;
    std::string m_strgongli;
    std::string m_strnongli;
    std::string m_strtaitougongli;
    std::string m_strtaitounongli;
    std::string m_strshengxiao;
    std::string m_strshouji;
    std::string m_strshoujia;
    std::string m_strshoujib;
    std::string m_strshoujic;
    std::string m_strshoujid;
    std::string m_strshoujie;
    std::string m_strshoujif;
    std::string m_strshoujig;
    std::string m_strshoujih;
    std::string m_strshoujii;
    std::string m_strshoujij;
    std::string m_strshoujik;
    std::string m_strshoujil;
    std::string m_strshoujim;
    std::string m_strshoujin;
    std::string m_strshoujio;
    std::string m_strshoujip;
    std::string m_strshoujiq;
    std::string m_strshoujir;
    std::string m_strshoujis;
    std::string m_strshoujit;
    int m_nStartEndTimeSpan = 0;
    int m_nImportant = 0;
    int m_reminderIndex = 0;
    int m_categoryIndex = 0;
    int m_categoryValue = 0;
    int m_categoryValuer = 0;
    int m_shengri = 0;
    int m_jujin = 0;
    int m_nianl = 0;
    int m_nongli = 1;
    int m_jinianri = 0;
    int m_jieri = 0;
    int m_tianjiajieri = 0;
};
