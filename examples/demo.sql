-- Demo source database for Quillmoor: a small shop with every SQLite column type, Unicode text,
-- NULLs, BLOBs and dates written in several text forms.
-- Build it with:  sqlite3 demo.db < demo.sql

PRAGMA foreign_keys = ON;

CREATE TABLE customers (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    name        VARCHAR(60) NOT NULL,
    city        TEXT,
    country     CHAR(2),
    email       NVARCHAR(120) UNIQUE,
    credit      NUMERIC(10, 2),
    rating      REAL,
    vip         BOOLEAN DEFAULT 0,
    signed_up   DATE,
    last_login  DATETIME,
    notes       CLOB
);

CREATE TABLE products (
    sku         TEXT PRIMARY KEY,
    title       TEXT NOT NULL,
    price       DECIMAL(12, 4) NOT NULL,
    weight_kg   DOUBLE,
    stock       SMALLINT DEFAULT 0,
    discontinued BIT,
    picture     BLOB,
    added       TIMESTAMP
);

CREATE TABLE orders (
    order_id    INTEGER NOT NULL,
    line_no     INTEGER NOT NULL,
    customer_id INTEGER REFERENCES customers(id),
    sku         TEXT REFERENCES products(sku),
    quantity    TINYINT,
    unit_price  MONEY,
    ordered_at  TEXT,
    shipped_on  TEXT,
    big_count   BIGINT,
    PRIMARY KEY (order_id, line_no)
);
CREATE INDEX orders_by_customer ON orders (customer_id, ordered_at DESC);

INSERT INTO customers (name, city, country, email, credit, rating, vip, signed_up, last_login, notes) VALUES
 ('Ada Lovelace',      'London',    'GB', 'ada@example.org',    1250.50, 4.75, 1, '2019-03-14', '2024-11-02 08:15:30', 'First customer.'),
 ('Søren Kierkegaard', 'København', 'DK', 'soren@example.dk',   -20.00, 3.5,  0, '2020-07-01', '2024-10-30 17:45:00', 'Prefers "quoted" notes, commas, and semicolons;'),
 ('Zoë Ωmega',         'Αθήνα',     'GR', 'zoe@example.gr',      0,      NULL, 0, '2021-12-31', NULL,                  NULL),
 ('山田 太郎',          '東京',       'JP', 'taro@example.jp',     99999.99, 5,  1, '2022-01-15', '2024-12-01 23:59:59', 'Emoji: 😀🎉 and a line break
inside the note.'),
 ('Nobody Special',    NULL,        NULL, NULL,                 NULL,    NULL, NULL, NULL,        NULL,                 '');

INSERT INTO products (sku, title, price, weight_kg, stock, discontinued, picture, added) VALUES
 ('A-100', 'Quill pen',          12.5000,  0.02,   150, 0, X'89504E470D0A1A0A0000000D49484452', '2018-05-20 10:00:00'),
 ('A-200', 'Ink pot (blue)',      4.9900,  0.25,    42, 0, X'00FF7F80', '2018-05-20 10:00:00.250'),
 ('B-300', 'Parchment, 100 sheets', 29.0000, 1.5,  0, 1, NULL, '2019-01-01'),
 ('C-400', 'Wax seal ''M''',     7.1234,   NULL,  NULL, NULL, X'', NULL);

INSERT INTO orders VALUES
 (1, 1, 1, 'A-100', 2, 12.50, '2024-11-02 08:20:00', '11/05/2024', 9007199254740993),
 (1, 2, 1, 'A-200', 3,  4.99, '2024-11-02 08:20:00', '11/05/2024', NULL),
 (2, 1, 2, 'B-300', 1, 29.00, '30.10.2024 17:50',   '2024-11-04', -1),
 (3, 1, 4, 'C-400', 10, 7.12, '2024/12/01',         '1 Dec 2024', 0),
 (3, 2, 4, 'A-100', 1, 12.50, '20241201T235959',    NULL,         2147483648);
