-- The sources list the simplified names; the traditional ones come from OpenCC unless given.
UPDATE jieRiNameTable SET jieRiTitleFT = s2t(jieRiTitle) WHERE jieRiTitleFT IS NULL OR jieRiTitleFT = '';
