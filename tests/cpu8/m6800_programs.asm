        cpu 6801
        * = $F000
        code
start   bra start
