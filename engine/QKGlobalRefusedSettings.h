#pragma once

// What the load of the settings found of a file that could not be read: it is kept aside and the
// defaults are used, but for the passcode pair, kept when it can still be read out of the file (and
// then written at once, the one write a load makes, so that the next launch keeps the lock too).
namespace QKGlobal {

enum class RefusedSettings { None, PasscodeKept, PasscodeLost };
// Told once: the next call says None until the settings are loaded again.
RefusedSettings TakeRefusedSettings();

} // namespace QKGlobal
