namespace testkit {}
