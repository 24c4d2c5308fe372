-- Oracle functions that the import statements call and MariaDB lacks (run in the database
-- GZSYSTEM, with the mariadb client, after schema/mariadb.sql).
--
-- What MariaDB 10.11 in sql_mode ORACLE already has is left to it: SYSDATE without
-- parentheses, the table dual, TO_CHAR(date, 'dd.mm.yyyy hh24:mi:ss'), NULLIF with a blank
-- before its parenthesis (IGNORE_SPACE), RTRIM.
--
-- The script can be run again; it replaces the functions.

-- The function bodies are written in MariaDB's own syntax and run without strict mode, so
-- that a text that is no date reaches the check below instead of a warning-turned-error.
SET sql_mode = 'NO_ENGINE_SUBSTITUTION';

DELIMITER //

-- TO_DATE(text, format) as Oracle reads the formats of the statements: the elements yyyy,
-- mm, dd, hh24, mi and ss in any letter case, other characters literal. NULL in gives NULL
-- out. A text that does not form a valid date fails with an error whose message starts with
-- the Oracle number (ORA-01861), which the client maps to that number.
CREATE OR REPLACE FUNCTION TO_DATE(txt VARCHAR(64), fmt VARCHAR(64)) RETURNS DATETIME
  DETERMINISTIC NO SQL
BEGIN
  DECLARE pattern VARCHAR(128);
  DECLARE result DATETIME;
  IF txt IS NULL OR fmt IS NULL THEN
    RETURN NULL;
  END IF;
  SET pattern = LOWER(fmt);
  SET pattern = REPLACE(pattern, '%', '%%');
  SET pattern = REPLACE(pattern, 'yyyy', '%Y');
  SET pattern = REPLACE(pattern, 'hh24', '%H');
  SET pattern = REPLACE(pattern, 'mi', '%i');
  SET pattern = REPLACE(pattern, 'mm', '%m');
  SET pattern = REPLACE(pattern, 'dd', '%d');
  SET pattern = REPLACE(pattern, 'ss', '%s');
  SET result = STR_TO_DATE(txt, pattern);
  IF result IS NULL THEN
    SIGNAL SQLSTATE '22008' SET MESSAGE_TEXT = 'ORA-01861: literal does not match format string';
  END IF;
  RETURN result;
END//

DELIMITER ;
