namespace haldrune {}
