-- Oracle functions that the import statements call and MariaDB lacks (run in the database
-- GZSYSTEM, with the mariadb client, after schema/mariadb.sql).
--
-- What MariaDB 10.11 in sql_mode ORACLE already has is left to it: SYSDATE without
-- parentheses, the table dual, TO_CHAR(date, 'dd.mm.yyyy hh24:mi:ss'), NULLIF with a blank
-- before its parenthesis (IGNORE_SPACE), RTRIM.
--
-- The script can be run again; it replaces the functions.

-- The function bodies are written in MariaDB's own syntax. A function keeps the sql_mode it
-- was created under, whatever mode the session that calls it runs in: this one, without
-- strict mode. Nothing below relies on a strict mode; every check is the function's own.
SET sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER //

-- TO_DATE(text, format) as Oracle reads the formats of the statements: the elements yyyy,
-- mm, dd, hh24, mi and ss in any letter case, other characters literal. NULL in gives NULL
-- out, and so does an empty text (Oracle's empty text is NULL). An element takes up to its
-- width in digits (yyyy four, the others two), so the last one may be short ("2024011" for
-- yyyymmdd is the 1st of January). A text that does not give a valid date and time fails with
-- an error whose message starts with Oracle's number for the reason, the same number as the
-- embedded database gives (db/Sqlite.cpp), which the client maps to that number:
--   ORA-01861 a literal of the format missing     ORA-01840 the text ends before an element
--   ORA-01858 no digit where an element stands    ORA-01830 text left after the format
--   ORA-01841 year not from 1 to 9999             ORA-01843 month not from 1 to 12
--   ORA-01847 day not in its month                ORA-01850/01851/01852 hour, minute, second
-- A text that MariaDB's own conversion reads and that its value, formatted back with the same
-- pattern, gives again is a valid date and time: that is the common case, and the quick one.
-- The round trip alone is not enough without strict mode, where STR_TO_DATE gives
-- "2024-02-30" or "0000-00-00" and formats them back unchanged: the value must also survive
-- date arithmetic (which turns an invalid date into NULL) and have a year from 1. Any other
-- text is read element by element, as the embedded database reads it, for the reason of its
-- refusal (or for the value of a short last element).
CREATE OR REPLACE FUNCTION TO_DATE(txt VARCHAR(64), fmt VARCHAR(64)) RETURNS DATETIME
  DETERMINISTIC NO SQL
BEGIN
  DECLARE pattern VARCHAR(128) DEFAULT
    REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(REPLACE(
      LOWER(fmt), '%', '%%'), 'yyyy', '%Y'), 'hh24', '%H'), 'mi', '%i'), 'mm', '%m'),
      'dd', '%d'), 'ss', '%s');
  DECLARE result DATETIME DEFAULT STR_TO_DATE(txt, pattern) + INTERVAL 0 SECOND;
  IF txt IS NULL OR fmt IS NULL OR txt = '' THEN
    RETURN NULL;
  END IF;
  IF YEAR(result) > 0 AND BINARY DATE_FORMAT(result, pattern) = BINARY txt THEN
    RETURN result;
  END IF;

  reason: BEGIN
    DECLARE f INT DEFAULT 1;  -- the next character of the format
    DECLARE t INT DEFAULT 1;  -- the next character of the text
    DECLARE element VARCHAR(4);
    DECLARE digits INT;
    DECLARE val INT;
    DECLARE y INT DEFAULT 0;
    DECLARE mo INT DEFAULT 1;
    DECLARE d INT DEFAULT 1;
    DECLARE h INT DEFAULT 0;
    DECLARE mi INT DEFAULT 0;
    DECLARE s INT DEFAULT 0;
    DECLARE refusal VARCHAR(128) DEFAULT NULL;
    DECLARE canonical VARCHAR(19);

    reading: WHILE f <= CHAR_LENGTH(fmt) DO
      SET element = CASE
        WHEN LOWER(SUBSTRING(fmt, f, 4)) IN ('yyyy', 'hh24') THEN LOWER(SUBSTRING(fmt, f, 4))
        WHEN LOWER(SUBSTRING(fmt, f, 2)) IN ('mm', 'dd', 'mi', 'ss')
          THEN LOWER(SUBSTRING(fmt, f, 2))
        ELSE NULL END;
      IF element IS NULL THEN
        -- A literal character of the format, matched as it stands.
        IF t > CHAR_LENGTH(txt) OR BINARY SUBSTRING(txt, t, 1) <> BINARY SUBSTRING(fmt, f, 1) THEN
          SET refusal = 'ORA-01861: literal does not match format string';
          LEAVE reading;
        END IF;
        SET t = t + 1;
        SET f = f + 1;
        ITERATE reading;
      END IF;
      IF t > CHAR_LENGTH(txt) THEN
        SET refusal = 'ORA-01840: input value not long enough for date format';
        LEAVE reading;
      END IF;
      SET val = 0;
      SET digits = 0;
      WHILE digits < IF(element = 'yyyy', 4, 2) AND t <= CHAR_LENGTH(txt)
            AND ASCII(SUBSTRING(txt, t, 1)) BETWEEN 48 AND 57 DO
        SET val = val * 10 + ASCII(SUBSTRING(txt, t, 1)) - 48;
        SET t = t + 1;
        SET digits = digits + 1;
      END WHILE;
      IF digits = 0 THEN
        SET refusal = 'ORA-01858: a non-numeric character was found where a numeric was expected';
        LEAVE reading;
      END IF;
      CASE element
        WHEN 'yyyy' THEN SET y = val;
        WHEN 'mm' THEN SET mo = val;
        WHEN 'dd' THEN SET d = val;
        WHEN 'hh24' THEN SET h = val;
        WHEN 'mi' THEN SET mi = val;
        ELSE SET s = val;
      END CASE;
      SET f = f + CHAR_LENGTH(element);
    END WHILE reading;

    IF refusal IS NULL AND t <= CHAR_LENGTH(txt) THEN
      SET refusal = 'ORA-01830: date format picture ends before converting entire input string';
    ELSEIF refusal IS NULL AND (y < 1 OR y > 9999) THEN
      SET refusal = 'ORA-01841: (full) year must be between -4713 and +9999, and not be 0';
    ELSEIF refusal IS NULL AND (mo < 1 OR mo > 12) THEN
      SET refusal = 'ORA-01843: not a valid month';
    ELSEIF refusal IS NULL AND (d < 1 OR d > IF(mo = 2 AND ((y % 4 = 0 AND y % 100 <> 0)
                                                             OR y % 400 = 0),
                                               29, ELT(mo, 31, 28, 31, 30, 31, 30, 31, 31, 30,
                                                       31, 30, 31))) THEN
      SET refusal = 'ORA-01847: day of month must be between 1 and last day of month';
    ELSEIF refusal IS NULL AND h > 23 THEN
      SET refusal = 'ORA-01850: hour must be between 0 and 23';
    ELSEIF refusal IS NULL AND mi > 59 THEN
      SET refusal = 'ORA-01851: minutes must be between 0 and 59';
    ELSEIF refusal IS NULL AND s > 59 THEN
      SET refusal = 'ORA-01852: seconds must be between 0 and 59';
    END IF;

    -- The value of checked parts, read back as a guard against any conversion of MariaDB's.
    IF refusal IS NULL THEN
      SET canonical = CONCAT(LPAD(y, 4, '0'), '-', LPAD(mo, 2, '0'), '-', LPAD(d, 2, '0'), ' ',
                             LPAD(h, 2, '0'), ':', LPAD(mi, 2, '0'), ':', LPAD(s, 2, '0'));
      SET result = STR_TO_DATE(canonical, '%Y-%m-%d %H:%i:%s') + INTERVAL 0 SECOND;
      IF result IS NULL OR DATE_FORMAT(result, '%Y-%m-%d %H:%i:%s') <> canonical THEN
        SET refusal = 'ORA-01861: literal does not match format string';
      END IF;
    END IF;
    IF refusal IS NOT NULL THEN
      SIGNAL SQLSTATE '22008' SET MESSAGE_TEXT = refusal;
    END IF;
  END reason;
  RETURN result;
END//

DELIMITER ;
