create table customers (id long, name text(60), city memo, country text(2), email text(120), credit currency, rating double, vip yesno, signed_up datetime, last_login datetime, notes memo)
