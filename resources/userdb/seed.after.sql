-- The built-in rows as the upgrades leave them: changed at their creation, no end of series.
UPDATE bmemo SET modifytime = createtime, lastTimeSet = 0;
