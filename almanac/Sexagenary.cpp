#include "almanac/Sexagenary.h"

namespace Sexagenary {

std::string_view animal(int branch, AlmanacScript script)
{
    const auto& animals = script == AlmanacScript::Traditional ? kAnimalsTraditional : kAnimals;
    return animals[floorMod(branch, 12)];
}

} // namespace Sexagenary
