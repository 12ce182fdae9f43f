#include "almanac/AlmanacScript.h"

#include "engine/QKGlobalSettings.h"

AlmanacScript currentAlmanacScript()
{
    return QKGlobal::GetJTType() == 0 ? AlmanacScript::Simplified : AlmanacScript::Traditional;
}
