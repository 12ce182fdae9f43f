#include "userdata/QKDiaryData.h"

#include "engine/QKGlobalFiles.h"

#include <algorithm>

void QKDiaryData::AddImage(const std::string& name)
{
    if (std::find(m_imgPaths.begin(), m_imgPaths.end(), name) == m_imgPaths.end())
        m_imgPaths.push_back(name);
}

void QKDiaryData::deleteImages() const
{
    for (const auto& name : m_imgPaths)
        QKGlobal::RemoveRurEdurImage(name);
}
